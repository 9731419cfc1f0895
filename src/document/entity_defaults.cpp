// What new entities get.
#include "document/entity_defaults.h"

EntityDefaults gEntityDefaults;

void EntityDefaults_Reset() { gEntityDefaults = EntityDefaults(); }
