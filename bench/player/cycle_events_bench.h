#pragma once

// Prepared event lists run as the game cycle runs them: 200 every-cycle
// groups over 20 definitions at 100 to 10 000 objects, and the preparation
// of 5000 groups over 500 definitions.
void CycleEventsAndPreparation();
