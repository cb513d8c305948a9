#include "app/CDesignerApp.h"

int main(int argc, char** argv)
{
    CDesignerApp app(argc, argv);
    if (!app.InitInstance())
        return 1;
    return app.exec();
}
