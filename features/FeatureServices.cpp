#include "features/FeatureServices.h"

#include "features/TMXDaemonManagerSettings.h"

TMXDaemonManagerControl& FeatureServices::sharedDaemonManager()
{
    return TMXDaemonManagerSettings::sharedDaemonManager();
}
