// purgely: removes the suite. The whole run happens as the window opens: the operations archive is staged,
// the user chooses the components, the other applications are quit and the install tool removes the chosen
// components with administrator rights; afterwards the user can only confirm and quit.
#include "installer/purgely/PurgelyMain.h"

int main(int argc, char* argv[])
{
    return purgelyMain(argc, argv);
}
