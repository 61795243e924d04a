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

// Deletes the object through slot 0 (its deleting destructor, flag 1);
// nothing for null. One body for the release slot of every class that has
// one; defined with the input streams.
#define QVX_BODY_RELEASE_OBJECT "ReleaseObject"
