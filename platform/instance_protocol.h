// The bytes a second start and the running copy exchange. One connection
// carries at most two requests, each answered with kOkReply once handled:
//   client: "ACTIVATE 1125\n"  server shows and restores its window, "OK\n"
//   client: "FOREGROUND\n"     server takes the foreground, "OK\n", closes
//   client: "FOREGROUND tok\n" the same, with the launcher's activation token
//                              that a Wayland compositor asks for
// Anything else makes the server drop the connection.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace manovo2 {

// 1125 is the activation message's number on the program's original platform;
// the request keeps it because copies of earlier versions send and expect it.
inline constexpr std::string_view kActivateRequest = "ACTIVATE 1125\n";
inline constexpr std::string_view kForegroundRequest = "FOREGROUND\n";
inline constexpr std::string_view kForegroundWithTokenPrefix = "FOREGROUND ";
inline constexpr std::string_view kOkReply = "OK\n";

// An activation token is 1 to this many printable ASCII characters other
// than the blank (compositors hand out a few dozen).
inline constexpr std::size_t kMaxActivationTokenBytes = 200;

// No valid exchange is longer; more buffered bytes than this are garbage.
inline constexpr std::size_t kMaxRequestBytes =
    kActivateRequest.size() + kForegroundWithTokenPrefix.size() + kMaxActivationTokenBytes + 1;

// Whether `token` can travel in a foreground request.
bool IsValidActivationToken(std::string_view token);

// The foreground request, with the token when it is a valid one.
//   ForegroundRequest("")      -> "FOREGROUND\n"
//   ForegroundRequest("a1_b")  -> "FOREGROUND a1_b\n"
//   ForegroundRequest("a b")   -> "FOREGROUND\n" (not a token)
std::string ForegroundRequest(std::string_view token);

// Reads one client's requests, in order, from the bytes it has sent.
//   append("ACTIV")           next() -> Wait
//   append("ATE 1125\n")      next() -> ShowAndRestore, then Wait
//   append("FOREGROUND\n")    next() -> TakeForeground, then Done
//   append("HELLO")           next() -> Drop (no request starts that way)
//   append("ACTIVATE 1125\r\n") next() -> Drop
// After TakeForeground, activationToken() holds the token it came with
// (empty for none).
class RequestReader {
 public:
  enum class Step { kWait, kShowAndRestore, kTakeForeground, kDrop, kDone };

  // Keeps at most kMaxRequestBytes; a longer input turns into Drop.
  void append(std::string_view bytes);
  // The next thing to do; call again after a request step until Wait.
  Step next();
  const std::string& activationToken() const { return token_; }

 private:
  enum class Expecting { kActivate, kForeground, kNothing };

  Step consume(std::string_view request, Step onMatch, Expecting then);
  Step consumeForeground();

  std::string buffered_;
  bool overflowed_ = false;
  Expecting expecting_ = Expecting::kActivate;
  std::string token_;
};

}  // namespace manovo2
