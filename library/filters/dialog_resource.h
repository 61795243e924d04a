// Identifiers of the image file dialog's template (dialog 100), its
// controls and its strings, shared by the resource script and the code.
#pragma once

#define IDD_IMAGE_FILE_PANEL 100

#define IDC_IMAGE_TYPE 100
#define IDC_IMAGE_WIDTH 101
#define IDC_IMAGE_HEIGHT 102
#define IDC_IMAGE_DEPTH 103
#define IDC_IMAGE_PREVIEW 104
#define IDC_IMAGE_FRAMES_LABEL 105
#define IDC_IMAGE_FRAMES 106
// Where the system dialog puts its own controls.
#define IDC_SYSTEM_CONTROLS 1119

#define IDS_IMAGE_FILES 100
#define IDS_ANIMATION_FILES 101
#define IDS_GRAPHIC_FILES 102
#define IDS_ALL_FILES 103
#define IDS_FILTER_ENTRY 104
#define IDS_UNKNOWN_FORMAT 105
