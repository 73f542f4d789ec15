#pragma once

// One entry per Qt Test class; each runs its class and returns the number of failures.
int runWinColorTests(int argc, char** argv);
int runVerwerktTests(int argc, char** argv);
int runBalanceLabelTests(int argc, char** argv);
int runTableGridTests(int argc, char** argv);
int runConfirmTests(int argc, char** argv);
