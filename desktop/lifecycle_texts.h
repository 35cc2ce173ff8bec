// The captions and messages that the life-cycle and tray decisions show.
#pragma once

#include <string_view>

#include "core/translatable.h"

namespace manovo2 {

inline constexpr std::string_view kTrayTip = MANOVO2_TEXT("Manovo2", "左クリックでメニュー");
inline constexpr std::string_view kInformationCaption = MANOVO2_TEXT("Manovo2", "情報");

// MenuFileExit: as designed, and as tray mode sets it.
inline constexpr std::string_view kExitCaptionDesigned = MANOVO2_TEXT("Manovo2", "終了(&X)");
inline constexpr std::string_view kExitCaptionTrayOff = MANOVO2_TEXT("Manovo2", "終了(&E)");
inline constexpr std::string_view kExitCaptionTrayOn = MANOVO2_TEXT("Manovo2", "閉じる(&C)");

// Followed by the system's words for the failure, which may be empty. The
// old step names stay in the text: users report these messages as shown,
// and earlier versions showed them so.
inline constexpr std::string_view kReadPlacementFailed = "FormCreate GetWindowPlacement ";
inline constexpr std::string_view kWritePlacementFailed = "FormCreate SetWindowPlacement ";

}  // namespace manovo2
