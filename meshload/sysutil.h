// The process and file helpers of the library's utility set: sleeping, random numbers, the
// processor clock, standard output and line-wise text files.
#pragma once

#include <cstdio>

// Sleeps waitlength(milliseconds).
void wait(int milliseconds);
// The milliseconds wait sleeps: the given ones clamped to 0..20000.
int waitlength(int milliseconds);
// A value from 0 to n: a 15-bit random number times n (32-bit product) divided by 32767.
int rnd(int n);
double rnd(double x);
// The process's processor-time clock in ticks.
double time();

void print(const char* a = "", const char* b = "", const char* c = "", const char* d = "");
void println(const char* a = "", const char* b = "", const char* c = "", const char* d = "");

// Opens a file; on failure shows a notice "error open file " + CR + path and returns nullptr.
FILE* open(const char* path, const char* mode = "r");
// One line with its line feed, at most size - 1 characters (size at most 400), in a ring buffer;
// empty at the end of the file.
const char* input$(FILE* file, int size = 400);
void close(FILE* file);
bool eof(FILE* file);
bool error(FILE* file);
