// The bill of materials' services over the model: measures of curves and solids, the lines,
// texts and balloons of tables, and the work plane.
#pragma once

class BomModel;

// The services the program installs (drafting/bom_model.h).
BomModel& Dimensions_BomServices();
