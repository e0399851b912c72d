| The benchmark's image: one hunk over the whole image, as the translator expects of a program.
	at	0x40000
	hunk	0, 0
