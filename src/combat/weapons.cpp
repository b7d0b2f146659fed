// weapons: a plain holder; its lists are authored with the form.
#include "combat/weapons.h"
