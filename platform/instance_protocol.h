// The bytes a second start and the running copy exchange. One connection
// carries at most two requests, each answered with kOkReply once handled:
//   client: "ACTIVATE 1125\n"  server shows and restores its window, "OK\n"
//   client: "FOREGROUND\n"     server takes the foreground, "OK\n", closes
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
inline constexpr std::string_view kOkReply = "OK\n";

// No valid request is longer; more buffered bytes than this are garbage.
inline constexpr std::size_t kMaxRequestBytes = 32;

// Reads one client's requests, in order, from the bytes it has sent.
//   append("ACTIV")           next() -> Wait
//   append("ATE 1125\n")      next() -> ShowAndRestore, then Wait
//   append("FOREGROUND\n")    next() -> TakeForeground, then Done
//   append("HELLO")           next() -> Drop (no request starts that way)
//   append("ACTIVATE 1125\r\n") next() -> Drop
class RequestReader {
 public:
  enum class Step { kWait, kShowAndRestore, kTakeForeground, kDrop, kDone };

  // Keeps at most kMaxRequestBytes; a longer input turns into Drop.
  void append(std::string_view bytes);
  // The next thing to do; call again after a request step until Wait.
  Step next();

 private:
  enum class Expecting { kActivate, kForeground, kNothing };

  Step consume(std::string_view request, Step onMatch, Expecting then);

  std::string buffered_;
  bool overflowed_ = false;
  Expecting expecting_ = Expecting::kActivate;
};

}  // namespace manovo2
