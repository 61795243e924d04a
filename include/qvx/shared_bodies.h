// Trivial member bodies that exported classes of several areas share. Each
// is one function under one label: a class names it in the slot's
// declaration (QVX_SYMBOL) without defining the member, so every table slot
// and every ordinal of the body hold the same address.
#pragma once

#include "qvx/abi.h"

// Takes no argument, returns 0 (a null pointer, a zero code).
#define QVX_BODY_RETURN_ZERO "SharedReturnZero"
// Takes one argument, returns 0.
#define QVX_BODY_RETURN_ZERO_1 "SharedReturnZero1"
// Takes one argument, does nothing.
#define QVX_BODY_NOTHING_1 "SharedNothing1"
// Takes no argument, returns -1 (as a word: also an invalid handle).
#define QVX_BODY_RETURN_MINUS_ONE "SharedReturnMinusOne"
// Take 2, 3, 4, 5, 6, 10, 11, 12, 13 or 15 arguments, return 0. The count
// matters on i686, where a member function removes its own arguments.
#define QVX_BODY_RETURN_ZERO_2 "SharedReturnZero2"
#define QVX_BODY_RETURN_ZERO_3 "SharedReturnZero3"
#define QVX_BODY_RETURN_ZERO_4 "SharedReturnZero4"
#define QVX_BODY_RETURN_ZERO_5 "SharedReturnZero5"
#define QVX_BODY_RETURN_ZERO_6 "SharedReturnZero6"
#define QVX_BODY_RETURN_ZERO_10 "SharedReturnZero10"
#define QVX_BODY_RETURN_ZERO_11 "SharedReturnZero11"
#define QVX_BODY_RETURN_ZERO_12 "SharedReturnZero12"
#define QVX_BODY_RETURN_ZERO_13 "SharedReturnZero13"
#define QVX_BODY_RETURN_ZERO_15 "SharedReturnZero15"
// Take no argument or one, return 1.
#define QVX_BODY_RETURN_ONE "SharedReturnOne"
#define QVX_BODY_RETURN_ONE_1 "SharedReturnOne1"
// Takes no argument, returns the object.
#define QVX_BODY_RETURN_THIS "SharedReturnThis"
// Take no argument, two or three, do nothing.
#define QVX_BODY_NOTHING "SharedNothing"
#define QVX_BODY_NOTHING_2 "SharedNothing2"
#define QVX_BODY_NOTHING_3 "SharedNothing3"

// Deletes the object through slot 0 (its deleting destructor, flag 1);
// nothing for null. One body for the release slot of every class that has
// one.
#define QVX_BODY_RELEASE_OBJECT "ReleaseObject"
