/*
 * A function-local static gives every caller the same observer, constructed thread-safely.
 */
#include "ui/SkinChange.h"

SkinChangeObserver& ProgramSkinObserver() {
    static SkinChangeObserver observer;
    return observer;
}
