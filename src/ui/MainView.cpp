#include "ui/MainView.h"

// Only stores a reference to the shared state; the constructor builds nothing else.
MainView::MainView(AppState& state, QWidget* parent) : QWidget(parent), m_state(state) {}
