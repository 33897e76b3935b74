/*
 * Satisfies the linker with empty bodies; calling these leaves the Registry unchanged.
 */
#include "registry.h"
namespace artgen {
void addAccessories(Registry&) {}
void addDecorations(Registry&) {}
void addChristmas(Registry&) {}
void addInterface(Registry&) {}
}
