// Fixture for graphics tests: a fresh engine heap for every test, so that
// HeapAllocated() tells whether a test gave back everything it took.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/heap.h"
#include "tests/support/module_fixture.h"

class GfxTest : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    UseHeap(8u << 20);
  }
  void TearDown() override { EXPECT_EQ(HeapVerify(), 0); }
};

// RGB565 of 8-bit channels, written out independently of the reader.
inline uint16_t Rgb565(uint32_t rgb) {
  const uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  return uint16_t((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}
