// What a member may include, in each form: the guard names none of it.
#include <QWidget>

#include "../common/fieldblock.h"
#include "app/modelpanel.h"
#include "models/scan/scanpanel.h"
#include "ui_kivui.h"
#include "widgets/statuslabel.h"
