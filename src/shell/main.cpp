#include "WugApp.h"

int main(int argc, char** argv)
{
    return CWugApp::Run(argc, argv);
}
