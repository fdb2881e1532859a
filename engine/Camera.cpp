#include "Camera.h"

void Camera::updateScaling(int, int) {}
