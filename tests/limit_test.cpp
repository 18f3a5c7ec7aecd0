// The rendering benchmark's limit draws the shop's own picture: the ratio of the rasteriser to it compares
// equal work only while the two pictures are the same.
#include "bench/direct_shop.h"
#include "bench/fixture.h"
#include "render/render.h"

#include <gtest/gtest.h>

namespace reef::bench {
namespace {

TEST(Limit, TheLimitDrawsTheRasterisersPictureOfTheShop) {
    std::unique_ptr<UIHost> host = ShopHost();
    DrawList list;
    BuildDrawList(*host, list);
    DirectShop direct(*host, list);
    direct.Draw();
    direct.Draw(); // a second frame into the kept surface draws the same
    render::Renderer renderer;
    render::Image image;
    renderer.Render(*host, list, nullptr, image);
    render::Comparison c = render::Compare(image, direct.image(), render::kCompareLevels, nullptr);
    EXPECT_TRUE(c.same_size);
    EXPECT_EQ(c.differing, 0) << "within x " << c.box.x0 << ".." << c.box.x1 << ", y " << c.box.y0 << ".."
                              << c.box.y1;
}

} // namespace
} // namespace reef::bench
