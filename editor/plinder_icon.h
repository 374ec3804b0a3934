#pragma once

// The editor's own 16 x 16 icon: a brick floor with a dug hole, a pick and a small yellow
// figure on black, as XPM rows.
extern const char* const kPlinderIconXpm[];
