#pragma once

// The base of the in-memory links whose reads and writes are their own: one
// port, always open, that never fails to open.

#include "protocol/serialif.h"

class COpenLink : public CSerialIF
{
public:
    void QuerySerialPorts() override {}
    bool OpenSerialPort(int) override { return true; }
    void CloseSerialPort() override {}
    bool IsSerialPortOpen() override { return true; }
    int GetSerialPortCount() const override { return 1; }
    int GetLastOpenError() const override { return 0; }
};
