| What the sprite drawer notes of the frame it draws: a five-plane frame, and the frame's flags byte.
	at	0x47948
g_five_planes:
	.byte	0
	.byte	0
g_image_flags:
	.byte	0
