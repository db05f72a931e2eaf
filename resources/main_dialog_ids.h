#pragma once
// Resource and control ids of the main dialog.

inline constexpr int IDD_MAIN = 129;
inline constexpr int IDC_MAIN_SELECT = 1000;
inline constexpr int IDC_MAIN_START = 1002;
inline constexpr int IDC_MAIN_RESULT = 1003;  // selection or result line
inline constexpr int IDC_MAIN_ABOUT = 1004;
inline constexpr int IDC_MAIN_EXIT = 1005;
inline constexpr int IDC_MAIN_STATUS = 1007;
inline constexpr int IDC_MAIN_STATUS_TITLE = 1008;
inline constexpr int IDC_MAIN_SETTINGS = 1011;
inline constexpr int IDC_MAIN_SELECTION_TITLE = 1013;  // never shown
inline constexpr int IDC_MAIN_TIME = 1016;
inline constexpr int IDC_MAIN_HELP = 1020;  // never shown
inline constexpr int IDC_MAIN_PICK = 1024;
inline constexpr int IDC_MAIN_BAND = 1031;      // its top is the top of the lower band
inline constexpr int IDC_MAIN_ANIMATION = 1034;  // logo area
inline constexpr int IDC_MAIN_SPLIT = 1035;      // its right edge splits the two panes
inline constexpr int IDC_MAIN_UNUSED_LINE = 1039;
inline constexpr int IDC_MAIN_BUILD_ALL = 1083;
