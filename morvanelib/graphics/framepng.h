#pragma once

struct CFrameImage;

// Writes the frame as a PNG file, top row first; false when it cannot.
bool WriteFramePng(const CFrameImage& frame, const char* path);
