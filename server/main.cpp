/*
 * Passes the command line to ServerMain and returns its result as the exit code.
 */
#include "server/ReferenceServer.h"

int main(int argc, char** argv) {
    return refserver::ServerMain(argc, argv);
}
