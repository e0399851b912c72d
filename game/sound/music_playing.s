| Set while the music sequencer owns the Paula channels.
	at	0x47d9c
g_music_playing:
	.byte	0
