// qt_test_main.h: the Qt backend that the layer's and the program's tests run on (Qt's offscreen platform).
#ifndef QT_TEST_MAIN_H
#define QT_TEST_MAIN_H

#include "qt_backend.h"

win16::QtBackend &Backend();

#endif
