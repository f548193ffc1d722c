#pragma once

// What the process does once its event loop runs, and when it is opened again.
class AppDelegaat {
public:
    void klaarMetStarten();
    void heropen();
};
