/*
 * Opens the library at construction, binding all symbols locally; on failure fout_ keeps dlerror's
 * text, else the file name.
 */
#include "update/bibliotheek.h"

#include <dlfcn.h>

Bibliotheek::Bibliotheek(const char* bestand) : handvat_(dlopen(bestand, RTLD_NOW | RTLD_LOCAL)) {
    if (!handvat_) {
        const char* waarom = dlerror();
        fout_ = QString::fromLocal8Bit(waarom ? waarom : bestand);
    }
}

void* Bibliotheek::zoek(const char* naam) const {
    return handvat_ ? dlsym(handvat_, naam) : nullptr;
}
