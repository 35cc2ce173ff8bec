// Every caption the main window shows, in one place. "&" marks a menu's
// access key; no item has a keyboard shortcut, so " Ctrl+C" and " Ctrl+V"
// are plain text that only reminds of the fields' own keys.
#pragma once

#include <string_view>

#include "core/translatable.h"

namespace manovo2::texts {

inline constexpr std::string_view kWindowTitle = "Manovo2";
// Where no installed font answers to this name, the program maps it to a
// close Japanese font (see main_window_font.h).
inline constexpr std::string_view kWindowFontFamily = "ＭＳ Ｐゴシック";

// Initial text of every pressure field.
inline constexpr std::string_view kFieldInitialText = "0";

// Unit labels.
inline constexpr std::string_view kTorrA = "[TorrA]";
inline constexpr std::string_view kTorrG = "[TorrG]";
inline constexpr std::string_view kMmHgA = "[mmHgA]";
inline constexpr std::string_view kMmHgG = "[mmHgG]";
inline constexpr std::string_view kPaA = "[PaA]";
inline constexpr std::string_view kPaG = "[PaG]";
inline constexpr std::string_view kHPaA = "[hPaA]";
inline constexpr std::string_view kHPaG = "[hPaG]";
inline constexpr std::string_view kKPaA = "[kPaA]";
inline constexpr std::string_view kKPaG = "[kPaG]";
inline constexpr std::string_view kMPaA = "[MPaA]";
inline constexpr std::string_view kMPaG = "[MPaG]";
inline constexpr std::string_view kPsiA = "[psiA]";
inline constexpr std::string_view kPsiG = "[psiG]";
inline constexpr std::string_view kMmHPrefix = "[mmH";  // + subscript "2" + "OA]"
inline constexpr std::string_view kWaterSubscript = "2";
inline constexpr std::string_view kWaterSuffixA = "OA]";
inline constexpr std::string_view kWaterSuffixG = "OG]";
inline constexpr std::string_view kAtmA = "[atmA]";
inline constexpr std::string_view kAtmG = "[atmG]";
inline constexpr std::string_view kKgCmPrefix = "[kg・cm";  // + raised "-2" + "A]"
inline constexpr std::string_view kKgCmExponent = "-2";
inline constexpr std::string_view kKgCmSuffixA = "A]";
inline constexpr std::string_view kKgCmSuffixG = "G]";

// Display check boxes.
inline constexpr std::string_view kShowExpFormatCaption = MANOVO2_TEXT("Manovo2", "指数形式で表示");
inline constexpr std::string_view kShowExpPlusSignCaption = MANOVO2_TEXT("Manovo2", "指数部の+符号を表示");
inline constexpr std::string_view kShowExpZeroSuppressCaption = MANOVO2_TEXT("Manovo2", "指数部のゼロ・サプレス");

// Main menu. The exit item's captions are the life cycle's, which changes
// them (desktop/lifecycle_texts.h).
inline constexpr std::string_view kMenuFile = MANOVO2_TEXT("Manovo2", "ファイル(&F)");
inline constexpr std::string_view kMenuEdit = MANOVO2_TEXT("Manovo2", "編集(&E)");
inline constexpr std::string_view kMenuEditCopy = MANOVO2_TEXT("Manovo2", "コピー(&C) Ctrl+C");
inline constexpr std::string_view kMenuEditPaste = MANOVO2_TEXT("Manovo2", "ペースト(&V) Ctrl+V");
inline constexpr std::string_view kMenuSetup = MANOVO2_TEXT("Manovo2", "設定(&S)");
inline constexpr std::string_view kMenuSetupStayInTray = MANOVO2_TEXT("Manovo2", "タスクトレイに常駐(&S)");
inline constexpr std::string_view kMenuSetupStayInTrayAtRun = MANOVO2_TEXT("Manovo2", "起動時に常駐(&R)");
inline constexpr std::string_view kMenuStayOnTop = MANOVO2_TEXT("Manovo2", "常に手前に表示(&T)");
inline constexpr std::string_view kMenuSetupDisplayFormat = MANOVO2_TEXT("Manovo2", "表示形式(&D)...");
inline constexpr std::string_view kMenuAbout = MANOVO2_TEXT("Manovo2", "アバウト(&A)");
inline constexpr std::string_view kMenuAboutVersion = MANOVO2_TEXT("Manovo2", "バージョン(&V)");

// Tray popup.
inline constexpr std::string_view kTrayOpen = MANOVO2_TEXT("Manovo2", "開く(&O)");
inline constexpr std::string_view kTrayCloseFolders = MANOVO2_TEXT("Manovo2", "フォルダを閉じる(&C)");

// Version dialog: the lines that are not filled in at each opening. Each
// must fit the dialog's width from x 57 in the window's font.
inline constexpr std::string_view kVersionDialogCaption = MANOVO2_TEXT("Manovo2", "バージョン表示");
inline constexpr std::string_view kCopyrightLine = "(C) 2026 Manovo2 developers";
inline constexpr std::string_view kDescriptionLine = MANOVO2_TEXT("Manovo2", "圧力単位換算ツール");
// The address line: it opens the user guide that came with this copy.
inline constexpr std::string_view kGuideLinkText = MANOVO2_TEXT("Manovo2", "ユーザーガイド (guide.html)");

// Display-format dialog.
inline constexpr std::string_view kDisplayFormatCaption = MANOVO2_TEXT("Manovo2", "表示形式");
inline constexpr std::string_view kPlainStyleTitle = MANOVO2_TEXT("Manovo2", "通常形式");
inline constexpr std::string_view kExponentStyleTitle = MANOVO2_TEXT("Manovo2", "指数形式");
inline constexpr std::string_view kPlainDigitsLabel = MANOVO2_TEXT("Manovo2", "有効桁数(&P)");
inline constexpr std::string_view kPlainFormatLabel = MANOVO2_TEXT("Manovo2", "書式文字列(&F)");
inline constexpr std::string_view kExponentDigitsLabel = MANOVO2_TEXT("Manovo2", "有効桁数(&N)");
inline constexpr std::string_view kExponentFormatLabel = MANOVO2_TEXT("Manovo2", "書式文字列(&M)");
inline constexpr std::string_view kPreviewTitle = MANOVO2_TEXT("Manovo2", "表示例");
inline constexpr std::string_view kResetFormatsButton = MANOVO2_TEXT("Manovo2", "既定に戻す(&R)");
inline constexpr std::string_view kOkButton = "OK";
inline constexpr std::string_view kCancelButton = MANOVO2_TEXT("Manovo2", "キャンセル(&C)");
// A string that the settings file would give back changed (blanks or
// quotes around it, a line break, more than 1023 bytes).
inline constexpr std::string_view kFormatNotStorableMessage = MANOVO2_TEXT("Manovo2", "この書式文字列は設定ファイルにそのまま保存できません");

}  // namespace manovo2::texts
