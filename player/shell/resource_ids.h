/* Resource ids of the runtime program, read by the resource compiler and by
   the code. The string ids are also the error numbers of start-up and of
   the loaders. */
#pragma once

#define IDI_PROGRAM 100

#define IDS_WINDOW_INITIALIZATION 2
#define IDS_ERROR_OPENING_FILE 4
#define IDS_NOT_ENOUGH_MEMORY 8
#define IDS_FILE_ERROR 9
#define IDS_CANNOT_FIND 13
#define IDS_NO_TEMPORARY_SPACE 14
#define IDS_LIBRARY_REFUSED 15
#define IDS_INCOMPATIBLE_VERSION 19
#define IDS_NOT_AN_APPLICATION 20
#define IDS_CANNOT_LOAD 21
#define IDS_CANNOT_INITIALIZE 23

#define IDS_JOYSTICK_NOT_CONNECTED 22
#define IDS_NUMBER_PAD_KEY 101
/* Key names: 102 "Backspace" to 121 "Escape". */
#define IDS_FIRST_KEY_NAME 102
/* Position files: 129 + the load's error number, and the save's error. */
#define IDS_POSITION_ERRORS 129
#define IDS_POSITION_READ_ERROR 130
#define IDS_POSITION_NOT_A_POSITION 131
#define IDS_POSITION_OTHER_APPLICATION 132
#define IDS_POSITION_OTHER_RUNTIME 133
#define IDS_POSITION_OTHER_VERSION 134
#define IDS_POSITION_OTHER_FRAME 135
#define IDS_POSITION_WRITE_ERROR 140

/* The runtime's dialogs. 702 has no user. */
#define IDD_PAUSE 700
#define IDD_KEYBOARD_SETUP 701
#define IDD_MESSAGE 702
#define IDD_PASSWORD 703
#define IDD_PLAYER_CONTROLS 704
#define IDD_ABOUT 705

/* Controls. */
#define IDC_FIRST_KEY_BUTTON 101 /* 101-108: up, down, left, right, buttons 1-4 */
#define IDC_FIRST_KEY_NAME 110   /* 110-117: the names of those keys */
#define IDC_PRESS_A_KEY 120
#define IDC_PASSWORD 101
#define IDC_MESSAGE 101
#define IDC_CONTROLS_GRID 121
#define IDC_DEFAULT_CONTROLS 701
#define IDC_ABOUT_ICON 101
#define IDC_ABOUT_NAME 102
#define IDC_ABOUT_LINE 104
#define IDC_ABOUT_TEXT 105
