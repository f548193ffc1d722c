#include "platform/vooraf.h"

#include <QDBusConnection>

#include <fontconfig/fontconfig.h>

LettertypenVooraf::LettertypenVooraf() : Vooraf([] { FcInit(); }) {}

SessiebusVooraf::SessiebusVooraf() : Vooraf([] { QDBusConnection::sessionBus(); }) {}
