#pragma once

class App;

// The suite's one application object, made before the first test.
App& testApp();
