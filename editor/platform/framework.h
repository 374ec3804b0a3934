#pragma once
// The editor's window layer in one include.

#include "cbutton.h"
#include "cdc.h"
#include "cdialog.h"
#include "cedit.h"
#include "cpaintdc.h"
#include "cspinbuttonctrl.h"
#include "cstatic.h"
#include "cstring.h"
#include "cwnd.h"
#include "exception.h"
#include "gdi_objects.h"
#include "geometry.h"
#include "message_map.h"
#include "resources.h"
#include "wintypes.h"
