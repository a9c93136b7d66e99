#pragma once

namespace tavrion {

class InstanceGuard;
class Toolkit;

// The application object: lets the program start only when no other copy runs.
class CTavrionApp {
  public:
    CTavrionApp(InstanceGuard& guard, Toolkit& toolkit) : guard_(guard), toolkit_(toolkit) {}

    // False when another copy holds the guard: the operator has been told, whatever they
    // answer the program ends without a window. A guard that cannot be made is reported and
    // the program runs.
    bool InitInstance();

  private:
    InstanceGuard& guard_;
    Toolkit& toolkit_;
};

} // namespace tavrion
