// Scene content is registered from here.
