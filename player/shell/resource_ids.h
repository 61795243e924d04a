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
