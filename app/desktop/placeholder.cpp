// Keeps the desktop library non-empty until its first backend lands.
