#pragma once

#include <QString>

// The file work of putting a new version in place of the application folder: a copy beside it
// that can be checked before anything is swapped, the swap itself as one step, and the lock
// every running Brimvel holds on the folder it runs from.
namespace Wissel {

// Copies the folder `van` to `naar`, which must not exist yet: folders, files and links, each
// file flushed to disk. Nothing that another user could change: group and other write bits are
// left off. False with `fout` set when anything failed; part of `naar` may then exist.
bool kopieer(const QString& van, const QString& naar, QString* fout = nullptr);

// Puts `a` where `b` is and `b` where `a` is, in one step where the file system can
// (renameat2 with RENAME_EXCHANGE), otherwise with three renames in a row.
bool verwissel(const QString& a, const QString& b, QString* fout = nullptr);

// A lock on an application folder: shared by every Brimvel that runs from it, exclusive for
// whoever swaps it. Released when the object goes.
class Slot {
public:
    explicit Slot(const QString& map);
    ~Slot();
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

    // Holds it shared; false when it cannot (the folder is gone, or someone swaps it).
    bool deel();
    // Whether nobody else holds it: takes it exclusively for a moment, then as it was.
    bool alleen();
    // Takes it exclusively and keeps it; false when someone else holds it.
    bool neem();

private:
    int fd_ = -1;
    bool gedeeld_ = false;
};

} // namespace Wissel
