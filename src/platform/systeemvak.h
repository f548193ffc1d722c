#pragma once

// The system tray, where the status icon and its menu live.
class Systeemvak {
public:
    virtual ~Systeemvak() = default;
    // Whether this session shows tray icons at all.
    virtual bool beschikbaar() const = 0;
};
