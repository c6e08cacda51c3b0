#include "TourData.h"
