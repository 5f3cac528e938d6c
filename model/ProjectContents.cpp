/*
 * Gives the current project services as ProjectContents, null if they are none.
 */
#include "model/ProjectContents.h"

ProjectContents* GetProjectContents()
{
    return dynamic_cast<ProjectContents*>(GetProjectServices());
}
