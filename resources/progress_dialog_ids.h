#pragma once
// Resource and control ids of the progress dialog.

inline constexpr int IDD_PROGRESS = 206;
inline constexpr int IDC_PROGRESS_ANIMATION = 1090;  // animation area: only its rectangle is used
inline constexpr int IDC_PROGRESS_TITLE = 1091;
inline constexpr int IDC_PROGRESS_STATUS = 1092;
inline constexpr int IDC_PROGRESS_TIME = 1093;
