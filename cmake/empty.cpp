// Placeholder so that a library without units yet still builds.
