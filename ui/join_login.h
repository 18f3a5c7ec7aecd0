// The login panel's ids: the touch on its button is the game's.
#pragma once

namespace join_login {
inline constexpr int kLogin = 100;
} // namespace join_login
