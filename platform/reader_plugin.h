#pragma once
// What the reader module gives the program (libfudemaru_reader.so, platform/modules.h).
#include "core/version.h"
#include "handwriting.h"

#include <QObject>

// The reader module's one object: it opens the recognizer on a model file.
struct reader_module {
    virtual ~reader_module() = default;
    // Null when the model cannot be opened.
    virtual handwriting_engine* make_reader(const char* model_path) = 0;
};
#define FUDEMARU_READER_IID_BASE "jp.morinoapri.fudemaru4.reader/"
#define FUDEMARU_READER_IID FUDEMARU_READER_IID_BASE FUDEMARU_VERSION
Q_DECLARE_INTERFACE(reader_module, FUDEMARU_READER_IID)
