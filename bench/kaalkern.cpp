// The floor for a later launch of Brimvel that hands over to the running one: a bare program that
// builds a QCoreApplication and ends, built with the same Qt. bench/start.sh times both and reads
// their memory.
#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return 0;
}
